#pragma once
// Fits the camera on its own object to a fixed picture ratio with black bars: bars above and below
// on a screen narrower than the ratio, bars left and right on a wider one, so the whole picture is
// always on screen. The ratio is `cameraWidth` : `cameraHeight` (5:7 unless the scene sets another;
// the world uses the room's 16:9). Fitted before the first frame and again whenever the screen size
// changes (a desktop window switched to full screen).
#include "engine/core/Describe.h"
#include "engine/render/Rect.h"

namespace game {

class CameraResolutin : public eng::Component {
    EMBER_COMPONENT(CameraResolutin)
public:
    float cameraWidth = 200;
    float cameraHeight = 280;

    void onStart() override;
    void update() override;

    // The viewport, in fractions of the screen, of a picture of ratio `target` (width / height) on
    // a screen of `screenW` × `screenH` pixels.
    static eng::Rect fit(float screenW, float screenH, float target);

    static void describe(eng::TypeBuilder<CameraResolutin>& t);

private:
    void refit();

    int fittedW = 0, fittedH = 0;
};

} // namespace game
