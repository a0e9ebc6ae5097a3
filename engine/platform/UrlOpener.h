#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

// The one way the app leaves itself for a web page, a store page or a mail: hand an address to
// the platform. Only http, https and mailto addresses are accepted; anything else (another
// scheme, white space or control characters) is refused and logged, so text from outside can
// never make the platform run something else.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the address was handed on.
    bool Open(std::string_view url);

    // The scheme is http, https or mailto (any case) with something after it, and every byte is
    // printable ASCII without spaces.
    static bool IsAllowed(std::string_view url);

    // Every address handed on, oldest first.
    const std::vector<std::string>& Opened() const { return opened; }

protected:
    virtual bool Launch(const std::string& url) = 0;

private:
    std::vector<std::string> opened;
};

// The desktop's opener: runs "xdg-open" with the address as its single argument (no shell), and
// does not wait for it.
class SystemUrlOpener final : public UrlOpener {
public:
    SystemUrlOpener() = default;
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

protected:
    bool Launch(const std::string& url) override;

private:
    void ReapFinished();

    std::vector<pid_t> children;
};

// For headless runs and tests: logs the address and opens nothing.
class LoggingUrlOpener final : public UrlOpener {
protected:
    bool Launch(const std::string& url) override;
};

} // namespace engine
