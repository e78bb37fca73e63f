// A secret store in memory for tests: what was written can be read back and
// inspected; a store that is "not running" refuses every call as the
// desktop's would.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/secret_store.h"

namespace orvanto::test {

class MemorySecretStore : public SecretStore {
public:
    std::optional<std::string> ReadPassword(const std::string& account) override {
        RefuseWhenUnreachable();
        const auto found = passwords_.find(account);
        if (found == passwords_.end()) return std::nullopt;
        return found->second;
    }
    void WritePassword(const std::string& account, const std::string& password) override {
        RefuseWhenUnreachable();
        passwords_[account] = password;
    }
    void RemovePassword(const std::string& account) override {
        RefuseWhenUnreachable();
        passwords_.erase(account);
    }

    // Every later call raises ESecretStoreError while this is set.
    void SetUnreachable(bool unreachable) { unreachable_ = unreachable; }
    const std::map<std::string, std::string>& Passwords() const { return passwords_; }

private:
    void RefuseWhenUnreachable() const {
        if (unreachable_) throw ESecretStoreError("No password store is running.");
    }

    std::map<std::string, std::string> passwords_;
    bool unreachable_ = false;
};

}  // namespace orvanto::test
