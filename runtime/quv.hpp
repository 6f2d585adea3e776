// The QUV/E run-time support that generated programs include: the basic types
// the generator writes by name (CONTROL, STREAM, Channel), the thread start and
// end functions of the process code, the conversions and the end mark the
// built-ins call, and, in namespace quv_runtime, the library's own helpers:
// the parameter block a parallel statement hands each process it starts, the
// link through which two processes find their channel, and value helpers.
//
// Only what depends on a program's types is written here, as templates over
// them; everything else lives in the run-time library quvfuncs.lib, built
// optimised while programs are built without optimisation: the channels'
// locking, waiting and queue, the line-atomic standard output that the library
// puts in place of std::cout's buffer before main, the text of a value, files,
// threads, and the locks of the parameter block and the channel link. So the
// header needs few standard headers, and every file that includes it compiles
// in about the time <iostream> alone takes.
// A generated program needs this header, quvfuncs.lib and -pthread.
//
// The tool chain's cl.exe has g++ read the header precompiled, as the first
// thing of a source, when the source's includes lead to it before anything
// else; the source's own include of it then finds the guard set.
#ifndef QUV_HPP
#define QUV_HPP
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>

// A control variable holds the thread function of the process it starts;
// one that was never bound holds none (not an indeterminate pointer).
class CONTROL {
public:
    typedef void (*Function)(void*);
    CONTROL() = default;
    CONTROL(Function f) : function(f) {}
    operator Function() const { return function; }

private:
    Function function = nullptr;
};

namespace quv_runtime {
// Puts c back to be read next, also after a read met the end of the input:
// that read left the stream failed, and a failed stream takes nothing back.
inline void pushback(std::istream& in, char c) {
    in.clear(in.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    in.putback(c);
}
}  // namespace quv_runtime

// A file variable: a stream that reads and writes the file it opens, through
// a file buffer of the library's own (std::fstream's, without its header).
class STREAM : public std::iostream {
public:
    STREAM();
    ~STREAM();
    STREAM(const STREAM&) = delete;
    STREAM& operator=(const STREAM&) = delete;

    // Opens an existing file for reading and writing, or creates it. An
    // existing file keeps its bytes: what is written over them replaces them
    // from the start, and the rest stays after it.
    void open(const char* name);
    void open(const std::string& name) { open(name.c_str()); }
    void close();
    bool is_open() const;
    // Nothing more can be read: at the end of the file, and also where no
    // read can succeed, when the file is not open or a read failed (until a
    // push-back). A loop that reads until the end so ends on a file that could
    // not be opened or holds what the reads cannot take.
    bool eof() const { return !is_open() || fail() || std::iostream::eof(); }
    void pushback(char c) { quv_runtime::pushback(*this, c); }

private:
    std::streambuf* file;
};

namespace quv_runtime {
// "quv: TEXT" on standard error.
void warn(const std::string& text);

// Writes out what every thread has written to std::cout and not yet sent,
// its unfinished lines among it.
void flush_output();

// Ends the program with exit code 1 after what it wrote so far and the text.
// Other processes may still run, so nothing is destroyed on the way out.
[[noreturn]] void stop(const std::string& text);

// The same where _beginthread could not start `process` (its control's name),
// with why (errno): the system gave no thread, or no stack for one.
[[noreturn]] void cannot_start(const char* process);
}  // namespace quv_runtime

// Assignment of any value. C++ cannot assign arrays, so the generated code
// copies them through this, element by element; an array value parameter is
// held as a pointer to its first element. Anything else (a String from a
// character array among them) is assigned as C++ assigns it.
template <typename To, typename From>
inline void quv_assign(To& to, const From& from) {
    if constexpr (std::is_array<To>::value) {
        for (std::size_t i = 0; i < std::extent<To>::value; ++i)
            quv_assign(to[i], from[i]);
    } else if constexpr (std::is_array<From>::value && std::is_pointer<To>::value) {
        for (std::size_t i = 0; i < std::extent<From>::value; ++i)
            quv_assign(to[i], from[i]);
    } else {
        to = from;
    }
}

// The same, for a value nothing reads again (an equation's temporary at its
// commit): each element's value is handed over rather than copied.
template <typename To, typename From>
inline void quv_move(To& to, From& from) {
    if constexpr (std::is_array<To>::value) {
        for (std::size_t i = 0; i < std::extent<To>::value; ++i)
            quv_move(to[i], from[i]);
    } else if constexpr (std::is_array<From>::value && std::is_pointer<To>::value) {
        for (std::size_t i = 0; i < std::extent<From>::value; ++i)
            quv_move(to[i], from[i]);
    } else {
        to = std::move(from);
    }
}

namespace quv_runtime {
// The copy an array value parameter of a procedure gets: it lives until the
// end of the call whose actual it is, and the procedure sees it as C++ sees
// an array parameter, as a pointer to its first element.
template <typename A>
struct ArrayCopy {
    A items;
    operator typename std::decay<A>::type() { return items; }
};

template <typename A, typename From>
inline ArrayCopy<A> value_copy(const From& from) {
    ArrayCopy<A> copy;
    quv_assign(copy.items, from);
    return copy;
}

// The array an array value parameter holds, for a reference formal: C++ holds
// the parameter as a pointer to its first element, where a reference to the
// whole array is wanted.
template <typename A, typename From>
inline A& array_ref(From&& from) {
    if constexpr (std::is_array<typename std::remove_reference<From>::type>::value)
        return from;
    else
        return *reinterpret_cast<A*>(from);
}

// How a channel's queue holds values of one type: their size and alignment,
// and the functions that copy a value into a slot, copy it out to a variable
// (ending the slot's value) and end a value nobody received. Null functions:
// the value is its bytes, copied as they are.
struct SlotType {
    std::size_t size;
    std::size_t align;
    void (*copyIn)(void* slot, const void* value);
    void (*copyOut)(void* variable, void* slot);
    void (*destroy)(void* slot);
};

// The part of a channel that does not depend on its values' type, compiled
// into the run-time library: the locks of its two ends, the queue of slots,
// and the waiting and waking of its senders, receivers and of the processes
// that test it.
class ChannelCore {
public:
    explicit ChannelCore(const SlotType& type);
    ~ChannelCore();
    ChannelCore(const ChannelCore&) = delete;
    ChannelCore& operator=(const ChannelCore&) = delete;

    // A synchronous send returns when its value has been received.
    void send(const void* value, bool synchronous);
    void receive(void* variable);
    bool canSend(bool synchronous);
    bool canReceive();

private:
    struct State;
    State* state;
};

// Puts the run-time library's line-atomic buffer into std::cout; each file
// that includes this header calls it once before main, so the library comes
// with every program. Later calls do nothing.
bool install_line_output();
namespace {
[[maybe_unused]] const bool line_output_installed = install_line_output();
}
}  // namespace quv_runtime

// A channel from one process to another, safe between threads. One queue
// serves both styles, so a value sent in one style is received in the other:
// an asynchronous send only queues the value; a synchronous send queues it and
// waits until it has been received (the rendezvous); a receive waits for a value.
// Only the copies of values are compiled with the program; the rest is in
// the run-time library.
template <typename T>
class Channel {
public:
    Channel() : core(slotType()) {}
    void syn_send(const T& value) { core.send(&value, true); }
    void asyn_send(const T& value) { core.send(&value, false); }
    void syn_recv(T* value) { core.receive(value); }
    void asyn_recv(T* value) { core.receive(value); }
    // A synchronous send would find no earlier value still waiting.
    bool syn_can_send() { return core.canSend(true); }
    bool asyn_can_send() { return core.canSend(false); }
    bool syn_can_recv() { return core.canReceive(); }
    bool asyn_can_recv() { return core.canReceive(); }

private:
    struct Item {
        T value;
    };
    static void copyIn(void* slot, const void* value) {
        Item* item = new (slot) Item();
        quv_assign(item->value, *static_cast<const T*>(value));
    }
    static void copyOut(void* variable, void* slot) {
        Item* item = static_cast<Item*>(slot);
        quv_assign(*static_cast<T*>(variable), item->value);
        item->~Item();
    }
    static void destroy(void* slot) { static_cast<Item*>(slot)->~Item(); }
    static const quv_runtime::SlotType& slotType() {
        static const quv_runtime::SlotType plain = {sizeof(Item), alignof(Item), nullptr, nullptr, nullptr};
        static const quv_runtime::SlotType typed = {sizeof(Item), alignof(Item), &copyIn, &copyOut, &destroy};
        return std::is_trivially_copyable<Item>::value ? plain : typed;
    }

    quv_runtime::ChannelCore core;
};

namespace quv_runtime {
// Waits the timer interval of a periodic process, in milliseconds.
void sleep(int milliseconds);

// The text of a value as the output built-ins write it (what std::ostream's
// << writes with the stream's default format): for the numbers and truth
// values a String takes, the library's, made without a stream.
std::string text(bool value);
std::string text(int value);
std::string text(long value);
std::string text(long long value);
std::string text(unsigned value);
std::string text(unsigned long value);
std::string text(unsigned long long value);
std::string text(float value);
std::string text(double value);
std::string text(long double value);

// Any other type is written to a stream in the library by `write`.
std::string streamText(void (*write)(std::ostream& out, const void* value), const void* value);
template <typename T>
std::string text(const T& value) {
    return streamText([](std::ostream& out, const void* v) { out << *static_cast<const T*>(v); }, &value);
}

template <typename A, typename B, typename = void>
struct Comparable : std::false_type {};
template <typename A, typename B>
struct Comparable<A, B, decltype(void(std::declval<const A&>() == std::declval<const B&>()))> : std::true_type {};

// Equality of values; arrays compare element by element, records through the
// operator== the generator writes for them. Values that cannot be compared
// (files, which a record may hold) are never equal. An array passed by value
// to a procedure arrives as a pointer to its first element: beside an array
// of its type it is compared element by element too, never by its address.
template <typename A, typename B>
inline bool equal(const A& a, const B& b) {
    if constexpr (std::is_array<A>::value && std::is_array<B>::value) {
        if (std::extent<A>::value != std::extent<B>::value)
            return false;
        for (std::size_t i = 0; i < std::extent<A>::value; ++i)
            if (!equal(a[i], b[i]))
                return false;
        return true;
    } else if constexpr (std::is_array<A>::value && std::is_pointer<B>::value) {
        for (std::size_t i = 0; i < std::extent<A>::value; ++i)
            if (!equal(a[i], b[i]))
                return false;
        return true;
    } else if constexpr (std::is_pointer<A>::value && std::is_array<B>::value) {
        return equal(b, a);
    } else if constexpr (Comparable<A, B>::value) {
        return a == b;
    } else {
        (void)a;
        (void)b;
        return false;
    }
}

// The channel between two processes of one parallel statement. The sending
// process makes the channel and publishes it here; the receiving process waits
// until it is published. The link deletes the channel when the statement ends.
// Only the making and deleting of a channel of the type asked for is compiled
// with the program; the lock and the waiting are the library's.
class ChannelLink {
public:
    ChannelLink();
    ~ChannelLink();
    ChannelLink(const ChannelLink&) = delete;
    ChannelLink& operator=(const ChannelLink&) = delete;

    // P is a pointer to a channel type.
    template <typename P>
    P create() {
        typedef typename std::remove_pointer<P>::type C;
        return static_cast<P>(publish(typeid(C), &make<C>, &destroy<C>));
    }

    template <typename P>
    P await() {
        typedef typename std::remove_pointer<P>::type C;
        return static_cast<P>(published(typeid(C)));
    }

private:
    template <typename C>
    static void* make() {
        return new C;
    }
    template <typename C>
    static void destroy(void* channel) {
        delete static_cast<C*>(channel);
    }
    // The channel, made by `make` unless it was published before; both end
    // the program when the channel is of another type than `type`.
    void* publish(const std::type_info& type, void* (*make)(), void (*destroy)(void*));
    void* published(const std::type_info& type);

    struct State;
    State* state;
};

// The parameter block of one started process. The starter knows the formal
// names its actuals are for and the actuals' types, the process knows its
// formals' names and types: so the block keeps the actuals by formal name, and
// each formal takes its actual by name and converts it to its own type. An
// actual of a formal the process lacks is never read; a formal without an
// actual keeps its default value. The fixed fields never move. The table of
// actuals and the wait for the end are the library's.
class ProcessBlock {
public:
    int timer_interval = 0;
    // Set by finish, under the block's lock; the starter clears it before the process starts.
    bool end = false;

    ProcessBlock();
    ~ProcessBlock();
    ProcessBlock(const ProcessBlock&) = delete;
    ProcessBlock& operator=(const ProcessBlock&) = delete;

    // ---- the starter's side, before the thread starts ----
    template <typename T, typename V>
    void put_value(const char* formal, const V& value) {
        put(formal, new Held<T>(value));
    }
    template <typename T>
    void put_ref(const char* formal, T& variable) {
        put(formal, new Referred<T>(variable));
    }
    void put_channel(const char* formal, ChannelLink* link);

    // ---- the process's side ----
    // A value formal: a copy of its actual converted to the formal's type.
    template <typename T>
    void take(const char* formal, T& out) const {
        if (const Value* v = actual(formal))
            convert(formal, *v, out);
    }
    // A reference formal: the actual variable when its type is the formal's,
    // else fallback (holding a copy of the actual's value).
    template <typename T>
    T& ref(const char* formal, T& fallback) const {
        const Value* v = actual(formal);
        if (!v)
            return fallback;
        if (v->variable() && v->type() == typeid(T))
            return *static_cast<T*>(v->variable());
        convert(formal, *v, fallback);
        return fallback;
    }
    // An output channel formal: makes the channel; P is the channel pointer type.
    template <typename P>
    P create_channel(const char* formal) {
        ChannelLink* l = link(formal);
        return l ? l->create<P>() : own.create<P>();  // no peer: a channel nobody reads
    }
    // An input channel formal: waits for the sending process to make the channel.
    template <typename P>
    P await_channel(const char* formal) {
        ChannelLink* l = link(formal);
        return l ? l->await<P>() : own.create<P>();  // no peer: a channel nobody writes
    }

    // The process has ended; the block may be gone once this returns.
    void finish();
    void wait_end();

private:
    // An actual as the block holds it; the library's table owns it.
    struct Value {
        virtual ~Value() = default;
        virtual const std::type_info& type() const = 0;
        virtual const void* data() const = 0;
        virtual void* variable() const { return nullptr; }
        virtual bool number(long double&) const = 0;
    };
    template <typename T>
    static bool asNumber(const T& v, long double& n) {
        if constexpr (std::is_arithmetic<T>::value) {
            n = static_cast<long double>(v);
            return true;
        } else {
            (void)v;
            (void)n;
            return false;
        }
    }
    template <typename T>
    struct Held : Value {
        template <typename V>
        explicit Held(const V& v) : held() {
            quv_assign(held, v);
        }
        const std::type_info& type() const override { return typeid(T); }
        const void* data() const override { return &held; }
        bool number(long double& n) const override { return asNumber(held, n); }
        T held;
    };
    template <typename T>
    struct Referred : Value {
        explicit Referred(T& v) : target(&v) {}
        const std::type_info& type() const override { return typeid(T); }
        const void* data() const override { return target; }
        void* variable() const override { return target; }
        bool number(long double& n) const override { return asNumber(*target, n); }
        T* target;
    };

    // The formal's actual, replacing one put before; null: none (or a channel).
    void put(const char* formal, Value* value);
    const Value* actual(const char* formal) const;
    ChannelLink* link(const char* formal) const;

    template <typename T>
    static void convert(const char* formal, const Value& v, T& out) {
        if (v.type() == typeid(T)) {
            quv_assign(out, *static_cast<const T*>(v.data()));
            return;
        }
        long double n = 0;
        if constexpr (std::is_arithmetic<T>::value) {
            if (v.number(n)) {
                out = static_cast<T>(n);
                return;
            }
        }
        warn(std::string("the actual of process parameter ") + formal + " has another type; it is not passed");
    }

    struct State;
    State* state;
    ChannelLink own;
};
}  // namespace quv_runtime

// Starts function(argument) on a new detached thread, with a stack of
// stackSize bytes, or where it is 0 the library's own size for a process
// (runtime/quvfuncs.cpp tells it). -1 with errno set where no thread could
// start. A null function is a control variable bound to no process: the
// program cannot go on as written, so it ends with an error.
std::uintptr_t _beginthread(void (*function)(void*), unsigned stackSize, void* argument);

// Ends the calling thread started by _beginthread.
[[noreturn]] void _endthread();

// ---- the functions the built-ins call ----

// QuvEof: writes the end mark of the data to the file.
void quveof(STREAM& file, const std::string& mark);

// Itoc: the one-character string of a character code.
inline std::string itoc(int code) {
    return std::string(1, static_cast<char>(code));
}

// Strlen: the length of a string, in bytes.
inline int strlen(const std::string& s) {
    return static_cast<int>(s.size());
}
#endif  // QUV_HPP
