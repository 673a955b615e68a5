// SPDX-License-Identifier: GPL-3.0-or-later
// The automation stand-in: a registry of servers by ProgID and objects called by method name.
#include "platform/automation.h"

#include "text/asciicase.h"

#include <utility>

namespace {

// Every lookup, add and remove goes through this key, so ProgIDs that differ only in ASCII letter
// case name the same entry.
std::string Key(const std::string& progId)
{
    return AsciiLower(progId);
}

} // namespace

AutomationValue AutomationValue::byValue(std::string text)
{
    AutomationValue value;
    value.type = Type::Text;
    value.text = std::move(text);
    return value;
}

AutomationValue AutomationValue::byReference(std::string text)
{
    AutomationValue value;
    value.type = Type::TextByRef;
    value.text = std::move(text);
    return value;
}

AutomationValue AutomationValue::int32(std::int32_t number)
{
    AutomationValue value;
    value.type = Type::Int32;
    value.number = number;
    return value;
}

AutomationValue AutomationValue::arrayByReference(std::vector<std::string> texts)
{
    AutomationValue value;
    value.type = Type::TextArrayByRef;
    value.texts = std::move(texts);
    return value;
}

AutomationRegistry& AutomationRegistry::system()
{
    // A function-local static is built on the first call only, and C++ makes that first
    // construction safe when several threads call at once.
    static AutomationRegistry registry;
    return registry;
}

std::uint64_t AutomationRegistry::add(const std::string& progId, AutomationFactory factory)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Each add takes the next counter value, even when it replaces an entry. For example, the
    // first add returns 1, adding the same ProgID again returns 2, and remove(progId, 1) then
    // leaves the second entry alone.
    m_factories[Key(progId)] = {++m_lastRegistration, std::move(factory)};
    return m_lastRegistration;
}

void AutomationRegistry::remove(const std::string& progId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_factories.erase(Key(progId));
}

void AutomationRegistry::remove(const std::string& progId, std::uint64_t registration)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_factories.find(Key(progId));
    // An entry is erased only when its number still matches, so a stale owner's removal after a
    // replacement does nothing.
    if (found != m_factories.end() && found->second.registration == registration)
        m_factories.erase(found);
}

std::unique_ptr<AutomationServer> AutomationRegistry::create(const std::string& progId) const
{
    // The factory is copied out under the lock and run after the lock is released, so a factory
    // that itself adds or removes registrations cannot deadlock on m_lock.
    AutomationFactory factory;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_factories.find(Key(progId));
        if (found != m_factories.end())
            factory = found->second.factory;
    }
    const std::string action = "Cannot create automation object \"" + progId + "\"";
    if (!factory)
        throw AutomationError(action + ": no server is registered");
    std::unique_ptr<AutomationServer> server;
    // Only std::exception failures are wrapped with the ProgID. Anything else thrown by the
    // factory passes through unchanged.
    try {
        server = factory();
    } catch (const std::exception& error) {
        throw AutomationError(action + ": " + error.what());
    }
    // A null result counts as a failure, so a successfully constructed AutomationObject starts
    // with a server.
    if (!server)
        throw AutomationError(action + ": the server gave no object");
    return server;
}

AutomationObject::AutomationObject(const std::string& progId, const AutomationRegistry& registry)
    : m_progId(progId), m_server(registry.create(progId))
{
}

void AutomationObject::call(const std::string& method, const AutomationArguments& arguments)
{
    // A failure reads, for example, "Automation call Some.Server.AddUrl failed: <server's
    // message>".
    try {
        m_server->invoke(method, arguments);
    } catch (const std::exception& error) {
        throw AutomationError("Automation call " + m_progId + "." + method + " failed: " + error.what());
    }
}
