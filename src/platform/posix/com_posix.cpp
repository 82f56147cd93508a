#include "platform/com.hpp"

namespace vantrel::platform {

// Linux has no component system to prepare.
ComApartment::ComApartment() = default;

ComApartment::~ComApartment() = default;

} // namespace vantrel::platform
