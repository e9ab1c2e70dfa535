#pragma once
// The UI of a scene: lays out every canvas, routes pointer presses to controls, lets scripts press
// controls by path, and draws the canvases over the cameras.
//
// Layout runs before each batch of pointer events, at the end of every frame and before drawing;
// rectangles read by components are those of the last layout. Pointer events arrive between frames
// (FramePhase::Events) and the controls' handlers run at once. Hit-testing takes the topmost rectangle
// under the pointer that draws a raycast-target graphic or holds a control; the control on it or
// its nearest ancestor gets the press (a non-interactable one swallows it). Each pointer holds at
// most one control; a button or toggle is let go when its pointer slides off it, a slider keeps
// dragging. A held control that becomes inactive, disabled or non-interactable is let go (its release
// runs) at the next pointer event or at the end of the frame; a destroyed one is forgotten.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/Pointer.h"
#include "engine/input/UiScriptHook.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderHooks.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scene;
class Object;
class Canvas;
class Graphic;
class Selectable;
class Font;
class RenderSystem;

class UiSystem : public SceneSystem, public PointerListener, public UiScriptHook, public OverlayHook {
public:
    // The font of texts that name none.
    static constexpr const char* kDefaultFontPath = "fonts/DejaVuSans.ttf";
    // Canvases draw after other overlays of a lower order.
    static constexpr int kOverlayOrder = 100;

    explicit UiSystem(Scene& scene);

    // Canvases register themselves while enabled.
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

    // The screen in pixels: the platform's, 1280 × 720 without one.
    Vec2 screenSize() const;
    // Lays out every canvas for a screen of `screen` pixels (default: screenSize()).
    void layout();
    void layout(Vec2 screen);

    // Pointer events (FramePhase::Events).
    void handlePointer(const PointerEvent& e);
    void onPointerEvents(std::span<const PointerEvent> events) override;
    // A finger has touched the screen since the scene started (mouse and scripted presses do not count).
    bool touchSeen() const { return touchSeen_; }
    // The control a press at `screen` would reach now (null: none, or the hit swallows it).
    Selectable* controlAt(Vec2 screen);

    // Scripts: press and release the control at an object path as a pointer at its centre would.
    // False with one line when there is no active, interactable control there (or, for unpress, it
    // is not pressed by a script).
    bool pressPath(const std::string& path, std::string& error);
    bool unpressPath(const std::string& path, std::string& error);
    bool pressControl(const std::string& path, bool down, std::string& error) override;

    // Loaded on first use; null (with one warning) when it cannot be read.
    const Font* defaultFont();

    int overlayOrder() const override { return kOverlayOrder; }
    void drawOverlay(SpriteBatch& batch, int screenW, int screenH) override;
    void endOfFrame() override;
    void beforeSceneUnload() override;

    // The screen rectangle of an object as of the last layout; false when it was not laid out
    // (inactive, or not under a canvas).
    bool screenRectOf(const Object* object, Rect& out) const;
    // Pointers holding controls (tests, debugging).
    int holdCount() const { return int(holds_.size()); }

private:
    bool touchSeen_ = false;
    struct Map {
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
        Vec2 apply(Vec2 p) const { return offset + p * scale; }
    };
    struct Node {
        Object* object;
        Graphic* graphic;
        Selectable* selectable;
        Rect screen;
    };
    struct Hold {
        int pointer;
        Ref<Selectable> control;
        bool scripted;
    };

    void layoutScreenCanvas(Canvas& c, Vec2 screen);
    void layoutWorldCanvas(Canvas& c, Vec2 screen);
    void visit(Object* o, const Rect& parentRect, const Map& parentMap, Vec2 parentPivot);
    void addNode(Object* o, const Rect& screen, float pixelScale);
    void releaseLostHolds();
    int findHold(int pointer) const;
    bool isOver(const Selectable* s, Vec2 screen) const;
    void registerOverlay();
    Selectable* hitControl(Vec2 screen) const;

    Scene& scene_;
    RenderSystem* render_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> order_;
    std::vector<Node> nodes_;
    std::vector<Hold> holds_;
    int nextScriptPointer_ = -1;
    bool triedDefaultFont_ = false;
    std::shared_ptr<const Font> defaultFont_;
};

} // namespace eng
