// SPDX-License-Identifier: GPL-3.0-or-later
// Objects created by ProgID and driven by method name with typed arguments: the program's stand-in
// for late-bound automation of outside download managers.
#pragma once

#include "text/errors.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A creation or a call that failed; the message names the ProgID and the method.
struct AutomationError : InkreelError {
    using InkreelError::InkreelError;
};

// One argument of a call. Texts cross this boundary in UTF-8, as at every edge of the program.
struct AutomationValue {
    enum class Type { Text, TextByRef, Int32, TextArrayByRef };

    Type type = Type::Text;
    std::string text;               // Text, TextByRef
    std::int32_t number = 0;        // Int32
    std::vector<std::string> texts; // TextArrayByRef: one dimension, lower bound 0

    static AutomationValue byValue(std::string text);
    static AutomationValue byReference(std::string text);
    static AutomationValue int32(std::int32_t number);
    static AutomationValue arrayByReference(std::vector<std::string> texts);
};

using AutomationArguments = std::vector<AutomationValue>;

// What a server registered for a ProgID implements: one object, methods called by name.
class AutomationServer {
public:
    virtual ~AutomationServer() = default;
    // Runs the method; throws (any std::exception) when it fails or does not know the method.
    virtual void invoke(const std::string& method, const AutomationArguments& arguments) = 0;
};

using AutomationFactory = std::function<std::unique_ptr<AutomationServer>()>;

// The servers that can be created, by ProgID (compared without regard to case). The system
// registry is empty: on Linux nothing registers an automation server unless the program or a
// test adds one.
class AutomationRegistry {
public:
    static AutomationRegistry& system();

    // Registers (or replaces) the factory of a ProgID; returns a number that names this
    // registration for remove().
    std::uint64_t add(const std::string& progId, AutomationFactory factory);
    void remove(const std::string& progId);
    // Removes the ProgID only while `registration` (a result of add) still holds it, so an owner
    // that goes never takes away the server a later owner put in its place.
    void remove(const std::string& progId, std::uint64_t registration);
    // A new object of the ProgID. Throws AutomationError when none is registered or the factory
    // fails.
    std::unique_ptr<AutomationServer> create(const std::string& progId) const;

private:
    struct Entry {
        std::uint64_t registration = 0;
        AutomationFactory factory;
    };
    mutable std::mutex m_lock;
    std::map<std::string, Entry> m_factories;
    std::uint64_t m_lastRegistration = 0;
};

// An object created by ProgID, released when this goes out of scope.
class AutomationObject {
public:
    // Throws AutomationError when the object cannot be created.
    explicit AutomationObject(const std::string& progId,
                              const AutomationRegistry& registry = AutomationRegistry::system());
    AutomationObject(AutomationObject&&) noexcept = default;
    AutomationObject& operator=(AutomationObject&&) noexcept = default;

    // Calls a method by name. Throws AutomationError naming the ProgID and the method when the
    // server fails.
    void call(const std::string& method, const AutomationArguments& arguments = {});

private:
    std::string m_progId;
    std::unique_ptr<AutomationServer> m_server;
};
