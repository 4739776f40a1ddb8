#pragma once
// Pictures borrowed from object templates: a piece that changes kind in place takes the sprite of
// the new kind's template without being rebuilt.
#include <string>

#include "engine/Object.h"

// The sprite image path of a template ("" when the template or its sprite is missing).
std::string TemplateSpriteImage(const std::string& templatePath);
// Gives `target`'s sprite renderer the picture of the template; false when nothing changed.
bool CopyTemplateSprite(engine::Entity* target, const std::string& templatePath);
