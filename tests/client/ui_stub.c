/* The least user interface the game client starts with: it answers the
 * interface's version (6) to its first call and nothing to the rest, so
 * that the client runs its console without the game's own files. */
#include <stdint.h>

void dllEntry(intptr_t (*syscalls)(intptr_t, ...)) { (void)syscalls; }

intptr_t vmMain(int command, int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10,
                int a11) {
    static int calls = 0;
    (void)command, (void)a0, (void)a1, (void)a2, (void)a3, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8, (void)a9,
        (void)a10, (void)a11;
    return calls++ == 0 ? 6 : 0;
}
