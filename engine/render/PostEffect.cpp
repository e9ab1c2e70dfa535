/*
 * Keeps one material per effect, shared with the camera and rebuilt only when the shader object
 * changes.
 */
#include "engine/render/PostEffect.h"

#include "engine/render/Camera.h"

namespace eng {

bool PostEffect::apply(Camera& camera, const Asset<Shader>& shader)
{
    if (!shader)
        return false;
    if (!material_ || material_->shader().get() != shader.get())
        material_ = std::make_shared<Material>(shader);
    if (camera.postEffect() != material_)
        camera.setPostEffect(material_);
    return true;
}

void PostEffect::release(Camera* camera)
{
    // Compares materials first, so an effect put on the camera by another owner stays.
    if (camera && material_ && camera->postEffect() == material_)
        camera->clearPostEffect();
    material_.reset();
}

} // namespace eng
