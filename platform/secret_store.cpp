// Placeholder until the desktop's secret store is reached through QtKeychain.
#include "platform/secret_store.h"

namespace orvanto {

std::unique_ptr<SecretStore> OpenDesktopSecretStore() {
    throw ESecretStoreError("The desktop's secret store is not available yet.");
}

}  // namespace orvanto
