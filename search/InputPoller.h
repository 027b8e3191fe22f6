#ifndef ORVEX_INPUTPOLLER_H
#define ORVEX_INPUTPOLLER_H

namespace Orvex {

// Asked by a search every 10000 nodes whether input waits and the search should stop.
class InputPoller {
public:
    virtual ~InputPoller() = default;
    virtual bool inputPending() = 0;
};

}  // namespace Orvex

#endif
