// The component system on the calling thread, for as long as an object of this class lives.
#pragma once

namespace vantrel::platform {

// Initialises COM on the calling thread in the single-threaded apartment model and undoes
// that initialisation when it goes. Initialising a thread that already is counts as one more
// initialisation, undone the same way, so objects may nest. Where the system has no COM it
// does nothing.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

} // namespace vantrel::platform
