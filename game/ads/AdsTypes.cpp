#include "game/ads/AdsTypes.h"

#include "engine/core/Describe.h"
#include "game/ads/ADSmanager.h"

namespace game {

void registerAdsTypes(eng::TypeRegistry& types)
{
    types.add<ADSmanager>();
}

} // namespace game
