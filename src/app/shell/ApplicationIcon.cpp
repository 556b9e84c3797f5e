#include "app/shell/ApplicationIcon.hpp"

// The drawing is a resource of the application's static library: nothing else refers to
// it, so the linker would leave it out of the program unless it is registered by name.
// Outside any namespace, as the registration's declaration must be.
static void registerApplicationIconResource() { Q_INIT_RESOURCE(dovede); }

namespace dovede::app {

QIcon applicationIcon() {
    static const bool registered = (registerApplicationIconResource(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/dovede/dovede.svg"));
}

}  // namespace dovede::app
