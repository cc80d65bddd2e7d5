/*
 * Drives coroutines from frame to frame. Starting a routine stores its frame as an entry and runs
 * it to its first wait, where an awaiter records in the promise what must hold before it
 * continues. Each tick then checks those promises and resumes the ready ones. Because a running
 * routine can start or stop others, entries are found again by id, and finished ones are erased
 * only when nothing is running.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Velmor {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        // The source is emptied so that exactly one Routine destroys the frame.
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const {
    const Time& time = World::Current().GetTime();
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::Seconds;
    // The deadline is fixed at suspension in game time, so time added later by a slow frame is not
    // accumulated.
    p.resumeAt = time.GameTime() + static_cast<double>(seconds);
    p.suspendedFrame = time.FrameCount();
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::Frame;
    p.suspendedFrame = World::Current().GetTime().FrameCount();
}

void WaitUntilAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.waitKind = Routine::promise_type::WaitKind::Until;
    p.until = std::move(predicate);
    p.suspendedFrame = World::Current().GetTime().FrameCount();
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    // Ids count up from 1 and are not reused, so an old handle cannot match a newer routine and 0
    // stays free for the empty handle.
    const std::uint64_t id = _nextId++;
    _entries.push_back(Entry{id, h, &owner, owner.Token()});
    // An exception thrown before the first wait leaves through this call and reaches whoever
    // started the routine.
    Resume(id);
    return RoutineHandle{id};
}

RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) {
    auto it =
        std::find_if(_entries.begin(), _entries.end(), [id](const Entry& x) { return x.id == id; });
    return it == _entries.end() ? nullptr : &*it;
}

void RoutineRunner::Resume(std::uint64_t id) {
    Routine::Handle h = FindEntry(id)->handle;
    // While _busy is above zero no entry is erased. Nested starts raise it further, and the
    // outermost guard compacts, also when an exception unwinds.
    ++_busy;
    struct Guard {
        RoutineRunner* self;
        ~Guard() {
            if (--self->_busy == 0)
                self->Compact();
        }
    } guard{this};
    FindEntry(id)->resuming = true;
    h.resume();
    // Resuming may start other routines and reallocate _entries: look ours up again.
    Entry* e = FindEntry(id);
    e->resuming = false;
    if (e->done || h.done()) {
        // The exception lives in the promise, so it is copied out before destroy() frees the
        // frame. A routine stopped during its own run is not done() and has none.
        std::exception_ptr error = h.done() ? h.promise().exception : nullptr;
        e->done = true;
        h.destroy();
        e->handle = {};
        if (error)
            std::rethrow_exception(error);
    }
}

bool RoutineRunner::Ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    const Time& time = World::Current().GetTime();
    // Every wait lasts until a later frame: Wait(0) reached in frame 10 resumes in frame 11 at the
    // earliest, and a predicate is not called before then.
    if (time.FrameCount() <= p.suspendedFrame)
        return false;
    switch (p.waitKind) {
        case Routine::promise_type::WaitKind::Frame:
            return true;
        case Routine::promise_type::WaitKind::Seconds:
            // The small tolerance keeps rounding in the summed times from costing an extra frame.
            return time.GameTime() >= p.resumeAt - 1e-9;
        case Routine::promise_type::WaitKind::Until:
            return !p.until || p.until();
    }
    return true;
}

void RoutineRunner::Tick() {
    ++_busy;
    struct Guard {
        RoutineRunner* self;
        ~Guard() {
            if (--self->_busy == 0)
                self->Compact();
        }
    } guard{this};
    // Routines started during this tick wait for the next one.
    std::vector<std::uint64_t> ids;
    ids.reserve(_entries.size());
    for (const Entry& e : _entries) {
        if (!e.done)
            ids.push_back(e.id);
    }
    for (std::uint64_t id : ids) {
        // An earlier routine in this tick may have stopped this one or grown the vector, so the id
        // is resolved anew.
        Entry* e = FindEntry(id);
        if (!e || e->done)
            continue;
        // The token is tested before anything else, so a routine whose owner was freed is
        // destroyed without running again.
        if (!IsAlive(e->ownerToken)) {
            Kill(*e);
            continue;
        }
        if (!Ready(*e))
            continue;
        try {
            Resume(id);
        } catch (const std::exception& error) {
            World::Current().ReportError("routine", error);
        }
    }
}

void RoutineRunner::Kill(Entry& e) {
    e.done = true;
    // A routine stopped while it runs (by itself, or by one it started) is
    // destroyed once it has suspended again.
    if (e.resuming || !e.handle)
        return;
    // Destroying a suspended frame runs the destructors of its locals, but none of the code after
    // its wait.
    e.handle.destroy();
    e.handle = {};
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id); e && !e->done)
        Kill(*e);
    if (_busy == 0)
        Compact();
}

void RoutineRunner::StopAll(const Component& owner) {
    for (Entry& e : _entries) {
        if (e.owner == &owner && !e.done)
            Kill(e);
    }
    if (_busy == 0)
        Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.done; });
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.done; }));
}

void RoutineRunner::Compact() {
    // An entry stopped while running is done but still has its handle; it must survive until
    // Resume has destroyed the frame.
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const Entry& e) { return e.done && !e.handle; }),
                   _entries.end());
}

void RoutineRunner::Clear() {
    for (Entry& e : _entries) {
        if (e.handle)
            e.handle.destroy();
    }
    _entries.clear();
}

}  // namespace Velmor
