/*
 * Gives each object a fresh life token and instance id; destruction clears the token's flag.
 */
#include "engine/core/Object.h"

namespace Velmor {

static std::uint64_t gNextInstanceId = 1;

Object::Object() : _token(std::make_shared<LifeToken>()), _instanceId(gNextInstanceId++) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    _token->alive = false;
}

}  // namespace Velmor
