// Ownership of what libical hands out: a component tree is freed with
// icalcomponent_free, and the text of a "_r" function belongs to the caller.
// (The functions without "_r" return text from libical's ring of temporary
// buffers, which stays allocated until the ring comes round.)
#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>

namespace orvanto {

struct IcalComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

// The text of a "_r" function as a string; its buffer is freed.
inline std::string TakeIcalText(char* text) {
    std::string result = text ? text : "";
    icalmemory_free_buffer(text);
    return result;
}

}  // namespace orvanto
