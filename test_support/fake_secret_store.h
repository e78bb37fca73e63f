// A secret store in memory for tests: the passwords kept in a map, and an
// outage on request (every call then raises ESecretStoreError).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/secret_store.h"

namespace orvanto::test {

class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> ReadPassword(const std::string& account) override {
        Check();
        ++reads;
        const auto found = passwords.find(account);
        if (found == passwords.end()) return std::nullopt;
        return found->second;
    }
    void WritePassword(const std::string& account, const std::string& password) override {
        Check();
        passwords[account] = password;
    }
    void RemovePassword(const std::string& account) override {
        Check();
        passwords.erase(account);
    }

    std::map<std::string, std::string> passwords;
    bool unreachable = false;
    int reads = 0;

private:
    void Check() const {
        if (unreachable) throw ESecretStoreError("The secret store does not answer.");
    }
};

}  // namespace orvanto::test
