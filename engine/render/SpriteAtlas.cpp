/*
 * Loads an atlas description and its image together, and gives out the atlas only when the two
 * agree.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/render/Texture.h"

#include <filesystem>

namespace eng {

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(const std::string& descriptionFile, std::string& error)
{
    std::optional<AtlasFile> file = loadAtlasFile(descriptionFile, &error);
    if (!file)
        return nullptr;
    // The image name is taken relative to the description's own folder, not the working directory.
    std::filesystem::path image = std::filesystem::path(descriptionFile).parent_path() / file->texture;
    std::shared_ptr<Texture> texture = Texture::loadPng(image.string(), error);
    if (!texture)
        return nullptr;
    // Regions are stored in pixels, while Sprite::uv() divides by the real texture size; with a
    // differing size the regions would show the wrong part of the image.
    if (texture->width() != file->width || texture->height() != file->height) {
        error = descriptionFile + ": the atlas says " + std::to_string(file->width) + "x" +
                std::to_string(file->height) + " but " + file->texture + " is " +
                std::to_string(texture->width()) + "x" + std::to_string(texture->height());
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->file = std::move(*file);
    atlas->texture = std::move(texture);
    return atlas;
}

} // namespace eng
