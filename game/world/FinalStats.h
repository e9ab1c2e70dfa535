#pragma once
// The final statistics screen: once shown, types the run's time, then its fails, then a
// congratulation, each on its own line, and shows the best time, which it replaces when this run
// beats it (a tie does not; 0:00 stored means no record yet).
#include "engine/core/Describe.h"
#include "game/world/ClockText.h"

#include <string>

namespace eng {
class Text;
}

namespace game {

class AudioManager;

class FinalStats : public eng::Component {
    EMBER_COMPONENT(FinalStats)
public:
    eng::Ref<AudioManager> Sounds;
    eng::Ref<eng::Text> TextTime;     // line 1, the run's time
    eng::Ref<eng::Text> TextFails;    // line 2, the fails
    eng::Ref<eng::Text> TextCongrats; // line 3, the congratulation
    std::string CongratsRu;
    std::string CongratsEng;
    eng::Ref<eng::Text> RecordTime;   // the best-time line
    eng::Ref<eng::Object> ExitButton; // shown when the screen starts

    void onStart() override;

    void StartDialogue();
    void StartCountFails();
    void StartCongrats();

    // True when a run of m minutes and s seconds replaces the best time recordMin:recordSec.
    static bool isNewRecord(float recordMin, float recordSec, float m, float s);

    static void describe(eng::TypeBuilder<FinalStats>& t);

private:
    eng::Routine TypeLine(std::string text);
    void append(std::string_view character);

    std::string minutes;
    std::string seconds;
    ClockTime run; // the same time, for the typed line
    std::string fails;
    float recordSec = 0;
    float recordMin = 0;
    bool next = false;  // line 2 has begun
    bool Congr = false; // line 3 has begun
};

} // namespace game
