#pragma once
// The post-processing hook of one camera: a material made from a shader asset on first use and handed
// to the camera, so every picture the camera renders is copied to the screen through it. Released at
// once on request (the camera goes back to drawing straight to the screen). Owned by the component
// that switches the effect; never saved with the scene.
// Known limit: the UI canvases draw after the cameras and are never part of the effect.
#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

#include <memory>

namespace eng {

class Camera;

class PostEffect {
public:
    // Makes the material from `shader` if there is none yet and puts it on `camera`. False (and the
    // camera left as it was) without a shader.
    bool apply(Camera& camera, const Asset<Shader>& shader);
    // Takes the effect off `camera` if it is this one's, and lets the material go at once.
    void release(Camera* camera);

    // Null until the first apply and after release.
    Material* material() const { return material_.get(); }

private:
    std::shared_ptr<Material> material_;
};

} // namespace eng
