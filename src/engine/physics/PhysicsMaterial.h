#pragma once

namespace tf {

// What a shape is made of. The default is the light, half-bouncy stuff the games use unless
// they say otherwise.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;
};

}  // namespace tf
