// The root of the framework's classes: objects that collections hold by pointer and
// that their owners destroy through the virtual destructor.
#pragma once

class CObject {
public:
    CObject() = default;
    virtual ~CObject();

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
