// Passwords kept by the desktop's secret store (the Secret Service or
// KWallet, through QtKeychain), never in a file of ours. Every call waits for
// its answer, with a time limit.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvanto {

// The secret store could not be reached or refused the request; the message
// is for the user.
class ESecretStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The password kept under the account name, nothing when none is kept.
    virtual std::optional<std::string> ReadPassword(const std::string& account) = 0;
    virtual void WritePassword(const std::string& account, const std::string& password) = 0;
    // Removing a password that is not kept is no fault.
    virtual void RemovePassword(const std::string& account) = 0;
};

// The desktop's secret store.
std::unique_ptr<SecretStore> OpenDesktopSecretStore();

}  // namespace orvanto
