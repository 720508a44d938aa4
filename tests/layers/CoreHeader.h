// A non-GUI source within the rule.
#include "db/Connection.h"
#include <QString>
