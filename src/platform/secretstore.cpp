// SPDX-License-Identifier: GPL-3.0-or-later
// The secret store over libsecret's asynchronous calls, each driven on a private main context
// until it answers or its deadline passes.
#include "platform/secretstore.h"

#include "platform/sessionbus.h"

#include <libsecret/secret.h>

#include <functional>

namespace {

SecretSchema MakeSchema(const char* name, const char* attribute)
{
    SecretSchema s{};
    s.name = name;
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {attribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
}

struct Kind {
    const SecretSchema* schema;
    const char* attribute;
    const char* label; // what the desktop's keyring manager shows
};

Kind KindOf(SecretKind kind)
{
    static const SecretSchema login = MakeSchema("test.inkreel.Login", "uid");
    static const SecretSchema rpc = MakeSchema("test.inkreel.Aria2Rpc", "address");
    if (kind == SecretKind::Aria2Rpc)
        return {&rpc, "address", "Inkreel aria2 RPC secret"};
    return {&login, "uid", "Inkreel site login"};
}

// Shared by the waiting call and libsecret's callback: a call abandoned at its deadline may still
// answer later, so whichever side lets go last frees it.
struct Pending {
    int owners = 2;
    bool done = false;
    GAsyncResult* result = nullptr;
};

void Release(Pending* pending)
{
    if (--pending->owners > 0)
        return;
    if (pending->result)
        g_object_unref(pending->result);
    delete pending;
}

void OnAnswer(GObject*, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<Pending*>(data);
    pending->done = true;
    pending->result = G_ASYNC_RESULT(g_object_ref(result));
    Release(pending);
}

gboolean OnTimeout(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Iterates `context` until the call answers or `ms` pass.
void WaitFor(GMainContext* context, const Pending* pending, guint ms)
{
    bool expired = false;
    GSource* timer = g_timeout_source_new(ms);
    g_source_set_callback(timer, OnTimeout, &expired, nullptr);
    g_source_attach(timer, context);
    while (!pending->done && !expired)
        g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
}

using Start = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;
using Finish = std::function<void(GAsyncResult*, GError**)>;

// Runs one asynchronous call on a private thread-default context, so its answer is delivered here
// and not to whatever main loop the program runs. Returns false and sets `error` when the call
// failed or did not answer in time.
bool RunWithDeadline(const Start& start, const Finish& finish, guint deadlineMs, std::string& error)
{
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto* pending = new Pending;
    start(cancellable, OnAnswer, pending);
    WaitFor(context, pending, deadlineMs);
    bool answered = pending->done;
    GError* failure = nullptr;
    if (answered) {
        finish(pending->result, &failure);
    } else {
        // Cancelling lets libsecret wind the call down; a short wait usually collects its answer.
        g_cancellable_cancel(cancellable);
        WaitFor(context, pending, 100);
        error = "the secret service did not answer in time";
    }
    Release(pending);
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    if (failure) {
        error = failure->message ? failure->message : "the secret service failed";
        g_error_free(failure);
        return false;
    }
    return answered;
}

} // namespace

SecretStore::SecretStore(std::chrono::milliseconds deadline) : m_deadline(deadline)
{
    if (!sessionbus::Present())
        fail("no session bus");
}

void SecretStore::fail(const std::string& why)
{
    m_available = false;
    m_lastError = why;
}

bool SecretStore::store(const std::string& uid, const std::string& password, SecretKind kind)
{
    if (!m_available)
        return false;
    const Kind k = KindOf(kind);
    gboolean stored = FALSE;
    std::string error;
    bool ok = RunWithDeadline(
        [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_password_store(k.schema, SECRET_COLLECTION_DEFAULT, k.label, password.c_str(), c, cb, data,
                                  k.attribute, uid.c_str(), nullptr);
        },
        [&](GAsyncResult* result, GError** e) { stored = secret_password_store_finish(result, e); },
        static_cast<guint>(m_deadline.count()), error);
    if (!ok || !stored) {
        fail(error.empty() ? "the secret service refused the password" : error);
        return false;
    }
    return true;
}

std::optional<std::string> SecretStore::lookup(const std::string& uid, SecretKind kind)
{
    if (!m_available)
        return std::nullopt;
    const Kind k = KindOf(kind);
    gchar* found = nullptr;
    std::string error;
    bool ok = RunWithDeadline(
        [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_password_lookup(k.schema, c, cb, data, k.attribute, uid.c_str(), nullptr);
        },
        [&](GAsyncResult* result, GError** e) { found = secret_password_lookup_finish(result, e); },
        static_cast<guint>(m_deadline.count()), error);
    if (!ok) {
        fail(error);
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    std::string password = found;
    secret_password_free(found);
    return password;
}

bool SecretStore::clear(const std::string& uid, SecretKind kind)
{
    if (!m_available)
        return false;
    const Kind k = KindOf(kind);
    std::string error;
    bool ok = RunWithDeadline(
        [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_password_clear(k.schema, c, cb, data, k.attribute, uid.c_str(), nullptr);
        },
        // FALSE without an error only means nothing was stored.
        [&](GAsyncResult* result, GError** e) { secret_password_clear_finish(result, e); },
        static_cast<guint>(m_deadline.count()), error);
    if (!ok)
        fail(error);
    return ok;
}
