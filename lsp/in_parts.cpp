/*
 * Cuts a range of items into adjoining parts of nearly equal size and runs one callback on them in
 * parallel, with POSIX threads. The caller works too, and then waits for the rest.
 */
#include "in_parts.h"

#include <algorithm>
#include <pthread.h>
#include <unistd.h>

namespace {

// Lives in run_parts' stack frame, which the joins keep alive until each thread is done with it.
struct Part {
    PartWork work;
    void* context;
    int part;
    std::size_t from, to;
};

void* run_part(void* argument)
{
    const Part& part = *static_cast<const Part*>(argument);
    part.work(part.context, part.part, part.from, part.to);
    return nullptr;
}

}  // namespace

int parts_for(std::size_t count, std::size_t least)
{
    // Asked once: the system reads it from a file.
    static const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which the clamp turns into 1.
    std::size_t most = static_cast<std::size_t>(std::clamp<long>(online, 1, MOST_PARTS));
    return static_cast<int>(std::clamp<std::size_t>(least == 0 ? most : count / least, 1, most));
}

void run_parts(int parts, std::size_t count, PartWork work, void* context)
{
    parts = std::clamp(parts, 1, MOST_PARTS);
    Part part[MOST_PARTS];
    pthread_t thread[MOST_PARTS];
    bool started[MOST_PARTS] = {};
    // The first count % parts parts take one item more: 10 items in 4 parts give 0-3, 3-6, 6-8 and
    // 8-10.
    for (int p = 0; p < parts; ++p)
        part[p] = Part{work, context, p, count / parts * p + std::min<std::size_t>(p, count % parts),
                       count / parts * (p + 1) + std::min<std::size_t>(p + 1, count % parts)};
    for (int p = 1; p < parts; ++p)
        started[p] = pthread_create(&thread[p], nullptr, run_part, &part[p]) == 0;
    run_part(&part[0]);
    for (int p = 1; p < parts; ++p) {
        if (started[p])
            pthread_join(thread[p], nullptr);
        else
            run_part(&part[p]);
    }
}
