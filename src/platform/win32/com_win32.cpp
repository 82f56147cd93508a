#include "platform/com.hpp"

#include <objbase.h>

namespace vantrel::platform {

// The result is not looked at: a thread already in an apartment reports S_FALSE, which
// counts as an initialisation too, and the uninitialisation is made in every case.
ComApartment::ComApartment() {
    ::CoInitialize(nullptr);
}

ComApartment::~ComApartment() {
    ::CoUninitialize();
}

} // namespace vantrel::platform
