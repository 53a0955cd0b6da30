#pragma once

#include "readingvalues.h"

namespace station {

// Where a program's passes and card operations go when the class is to see them.
class ClassFeed
{
public:
    virtual ~ClassFeed() = default;

    // One measuring pass, its time first.
    virtual void reading(const MessageFields &fields) = 0;
    // One operation that wrote or read the card, its time first.
    virtual void event(const MessageFields &fields) = 0;
};

} // namespace station
