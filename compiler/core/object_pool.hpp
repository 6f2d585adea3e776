// Fixed-size blocks for the small objects the front end makes by the million
// (tree nodes, tokens): a class that derives from PoolAllocated<Self> takes
// its storage from free lists instead of the general allocator. Blocks are
// reused, never returned: the chunks stay reachable from one global list, so
// leak checkers see no leak. Each thread keeps a free list of fewer than two
// batches of blocks; what it frees beyond that goes, a batch at a time, to a
// store that every thread takes from before it makes a new chunk, and so does
// what a thread holds when it ends. Freeing never takes memory. A tree built on some threads and released
// on another (the parser's helpers, a compile job's thread, the IDE's window
// thread) thus leaves its blocks to whichever thread makes the next tree: the
// pool grows no further than the most blocks ever live at once, plus a few
// batches. Under AddressSanitizer the general allocator is used, so its checks
// still see every object.
#pragma once
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUV_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUV_POOL_DISABLED 1
#endif
#endif

template <class T>
class PoolAllocated {
public:
    static void* operator new(std::size_t size)
    {
#ifndef QUV_POOL_DISABLED
        static_assert(sizeof(T) >= sizeof(StoredBatch) && alignof(T) >= alignof(StoredBatch),
                      "a free block keeps its links in place");
        if (size == sizeof(T)) {
            ThreadLists& lists = threadLists();
            if (!lists.held.head) lists.refill();
            return lists.held.pop();
        }
#endif
        return ::operator new(size);
    }

    static void operator delete(void* pointer, std::size_t size)
    {
        if (!pointer) return;
#ifndef QUV_POOL_DISABLED
        if (size == sizeof(T)) {
            threadLists().give(static_cast<FreeBlock*>(pointer));
            return;
        }
#endif
        ::operator delete(pointer, size);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // A block holds only a T, so T's own size and alignment are all it
    // needs: rounding a 56-byte node up to the allocator's 16 would cost a
    // seventh of the tree.
    static constexpr std::size_t blockSize = sizeof(T);
    static constexpr std::size_t blocksPerChunk = 1024;
    // Blocks handed between a thread and the store at once.
    static constexpr std::size_t batchBlocks = 1024;

    struct Batch {
        FreeBlock* head = nullptr;
        std::size_t count = 0;
        FreeBlock* pop()
        {
            FreeBlock* block = head;
            head = block->next;
            --count;
            return block;
        }
        void push(FreeBlock* block)
        {
            block->next = head;
            head = block;
            ++count;
        }
    };

    // A batch the store keeps, laid over its first block: the block's own
    // link stays first, and the store's list of batches runs through the
    // rest, so that putting a batch away takes no memory (it happens while
    // objects are freed, when memory may have run out).
    struct StoredBatch {
        FreeBlock* next;
        StoredBatch* nextBatch;
        std::size_t count;
    };

    // The batches no thread holds, and every chunk made. Never destroyed:
    // threads may still end while the program exits.
    struct Store {
        std::mutex mutex;
        StoredBatch* batches = nullptr;
        std::vector<char*> chunks;
    };
    static Store& store()
    {
        static Store* kept = new Store;
        return *kept;
    }

    // A thread's free blocks, the most recently freed first: they are the
    // likeliest still to be in the cache.
    struct ThreadLists {
        Batch held;

        // Past two batches the older one goes to the store.
        void give(FreeBlock* block)
        {
            held.push(block);
            if (held.count < 2 * batchBlocks) return;
            FreeBlock* last = held.head;
            for (std::size_t i = 1; i < batchBlocks; ++i)
                last = last->next;
            Batch older;
            older.head = last->next;
            older.count = held.count - batchBlocks;
            last->next = nullptr;
            held.count = batchBlocks;
            putAway(older);
        }

        // A batch from the store, or a new chunk.
        void refill()
        {
            Store& kept = store();
            {
                std::lock_guard<std::mutex> lock(kept.mutex);
                if (StoredBatch* stored = kept.batches) {
                    kept.batches = stored->nextBatch;
                    const StoredBatch batch = *stored;
                    stored->~StoredBatch();
                    held.head = new (stored) FreeBlock{batch.next};
                    held.count = batch.count;
                    return;
                }
            }
            char* chunk = static_cast<char*>(::operator new(blockSize * blocksPerChunk));
            try {
                std::lock_guard<std::mutex> lock(kept.mutex);
                kept.chunks.push_back(chunk);
            } catch (...) {
                ::operator delete(chunk);
                throw;
            }
            for (std::size_t i = blocksPerChunk; i-- > 0;)
                held.push(reinterpret_cast<FreeBlock*>(chunk + i * blockSize));
        }

        static void putAway(const Batch& batch)
        {
            if (!batch.head) return;
            Store& kept = store();
            std::lock_guard<std::mutex> lock(kept.mutex);
            FreeBlock* const first = batch.head;
            FreeBlock* const second = first->next;
            first->~FreeBlock();
            kept.batches = new (first) StoredBatch{second, kept.batches, batch.count};
        }

        bool endTold = false;
    };

    // A thread's lists are plain data, so that the first object a thread
    // makes needs no memory to have them handed on at the thread's end (a
    // thread-local object with a destructor does, and the C library ends the
    // process where it gets none): the end is told through a key of the
    // thread library instead, whose first keys take no memory either.
    static ThreadLists& threadLists()
    {
        thread_local ThreadLists lists;
        if (!lists.endTold) {
            lists.endTold = true;
            // Where no key could be had, what the thread holds at its end stays unused.
            if (const pthread_key_t* key = endKey())
                pthread_setspecific(*key, &lists);
        }
        return lists;
    }

    static const pthread_key_t* endKey()
    {
        static pthread_key_t key;
        static const bool made =
            pthread_key_create(&key, [](void* lists) { ThreadLists::putAway(static_cast<ThreadLists*>(lists)->held); }) == 0;
        return made ? &key : nullptr;
    }
};
