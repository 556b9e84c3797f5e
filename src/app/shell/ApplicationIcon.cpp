#include "app/shell/ApplicationIcon.hpp"

namespace dovede::app {

QIcon applicationIcon() { return QIcon(QStringLiteral(":/dovede/dovede.svg")); }

}  // namespace dovede::app
