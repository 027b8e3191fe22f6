#ifndef ORVEX_TESTS_FEATUREANNOUNCEMENT_H
#define ORVEX_TESTS_FEATUREANNOUNCEMENT_H

#include <string>

namespace Orvex::Testing {

// What the engine writes after "protover 2" when no feature is settled yet.
inline const std::string kFeatureAnnouncement =
    "feature done=0\n"
    "feature variants=\"normal\"\n"
    "feature analyze=0\n"
    "feature colors=0\n"
    "feature ics=1\n"
    "feature name=1\n"
    "feature ping=1\n"
    "feature setboard=1\n"
    "feature sigint=0\n"
    "feature sigterm=0\n"
    "feature usermove=1\n"
    "feature done=1\n";

}  // namespace Orvex::Testing

#endif
