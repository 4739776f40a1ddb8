/*
 * Looks up the picture named in an object template and puts it on a live object's renderer. A
 * template that fails to load or has an unexpected shape yields an empty path, and the copy then
 * leaves the old sprite in place.
 */
#include "match3/TemplateSprite.h"

#include "engine/Render.h"
#include "engine/Resources.h"

std::string TemplateSpriteImage(const std::string& templatePath) {
    const engine::Json* t = engine::Resources::LoadTemplate(templatePath);
    if (!t || !t->is_object()) return {};
    auto sprite = t->find("sprite");
    if (sprite == t->end() || !sprite->is_object()) return {};
    auto image = sprite->find("image");
    if (image == sprite->end() || !image->is_string()) return {};
    return image->get<std::string>();
}

bool CopyTemplateSprite(engine::Entity* target, const std::string& templatePath) {
    if (!target) return false;
    auto* renderer = target->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return false;
    std::string image = TemplateSpriteImage(templatePath);
    if (image.empty()) return false;
    renderer->SetSprite(image);
    return true;
}
