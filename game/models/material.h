// How a submesh is drawn: a plain colour drawn as a wireframe, or a texture.
#pragma once

#include "game/images/texture.h"

#include <memory>

namespace korv {

struct Colour {
  double r = 0, g = 0, b = 0;
};

class Material {
public:
  virtual ~Material() = default;
  // Sets the OpenGL state for drawing one submesh (the submesh puts it back afterwards).
  virtual void apply() const = 0;
  // Whether the submesh needs texture coordinates.
  virtual bool uses_texture() const = 0;
};
using MaterialPtr = std::shared_ptr<Material>;

// A colour material. Only the diffuse colour is drawn, always as lines with both faces showing;
// the other colours and the shininess are kept but unused.
class BasicMaterial : public Material {
public:
  BasicMaterial(const Colour& ambient, const Colour& diffuse, const Colour& emissive, const Colour& specular,
                double shininess)
      : m_ambient(ambient), m_diffuse(diffuse), m_emissive(emissive), m_specular(specular), m_shininess(shininess) {}

  // What a pass without a texture unit gives.
  static std::shared_ptr<BasicMaterial> make_default();
  // What a submesh gets when its material is missing: white.
  static std::shared_ptr<BasicMaterial> make_missing();

  void apply() const override;
  bool uses_texture() const override { return false; }

  const Colour& ambient() const { return m_ambient; }
  const Colour& diffuse() const { return m_diffuse; }
  const Colour& emissive() const { return m_emissive; }
  const Colour& specular() const { return m_specular; }
  double shininess() const { return m_shininess; }
  bool wireframe() const { return m_wireframe; }

private:
  Colour m_ambient, m_diffuse, m_emissive, m_specular;
  double m_shininess;
  bool m_wireframe = true;
};

// A texture drawn in white (so its own colours show).
class TextureMaterial : public Material {
public:
  explicit TextureMaterial(const std::shared_ptr<Texture>& texture) : m_texture(texture) {}

  void apply() const override;
  bool uses_texture() const override { return true; }

  const std::shared_ptr<Texture>& texture() const { return m_texture; }

private:
  std::shared_ptr<Texture> m_texture;
};

} // namespace korv
