// Fixed-size blocks for the small objects the front end makes by the million
// (tree nodes, tokens): a class that derives from PoolAllocated<Self> takes
// its storage from free lists instead of the general allocator. Blocks are
// reused, never returned: the chunks stay reachable from one global list, so
// leak checkers see no leak. Each thread keeps its own free list; a block
// freed on another thread joins that thread's list, and the list of a thread
// that ends is kept whole for the next thread that runs out of blocks, so a
// tree built on one thread and released on another (a compile job's thread,
// the parser's helpers) leaves its blocks to be used again. Under
// AddressSanitizer the general allocator is used, so its checks still see
// every object.
#pragma once
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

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
        if (size == sizeof(T)) {
            FreeBlock*& head = freeList();
            if (!head) refill(head);
            FreeBlock* block = head;
            head = block->next;
            return block;
        }
#endif
        return ::operator new(size);
    }

    static void operator delete(void* pointer, std::size_t size)
    {
        if (!pointer) return;
#ifndef QUV_POOL_DISABLED
        if (size == sizeof(T)) {
            FreeBlock*& head = freeList();
            FreeBlock* block = static_cast<FreeBlock*>(pointer);
            block->next = head;
            head = block;
            return;
        }
#endif
        ::operator delete(pointer, size);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t blockSize =
        (sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr std::size_t blocksPerChunk = 1024;

    // The lists of threads that ended, each kept whole, and every chunk made.
    // Never destroyed: threads may still end while the program exits.
    struct Shelf {
        std::mutex mutex;
        std::vector<FreeBlock*> lists;
        std::vector<char*> chunks;
    };
    static Shelf& shelf()
    {
        static Shelf* kept = new Shelf;
        return *kept;
    }

    // A thread's list, left on the shelf when the thread ends.
    struct ThreadList {
        FreeBlock* head = nullptr;
        ~ThreadList()
        {
            if (!head) return;
            Shelf& kept = shelf();
            std::lock_guard<std::mutex> lock(kept.mutex);
            kept.lists.push_back(head);
            head = nullptr;
        }
    };

    static FreeBlock*& freeList()
    {
        thread_local ThreadList list;
        return list.head;
    }

    // The list of a thread that ended, or a new chunk threaded onto the free
    // list and kept in the global list.
    static void refill(FreeBlock*& head)
    {
        Shelf& kept = shelf();
        {
            std::lock_guard<std::mutex> lock(kept.mutex);
            if (!kept.lists.empty()) {
                head = kept.lists.back();
                kept.lists.pop_back();
                return;
            }
        }
        char* chunk = static_cast<char*>(::operator new(blockSize * blocksPerChunk));
        {
            std::lock_guard<std::mutex> lock(kept.mutex);
            kept.chunks.push_back(chunk);
        }
        for (std::size_t i = blocksPerChunk; i-- > 0;) {
            FreeBlock* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
            block->next = head;
            head = block;
        }
    }
};
