/* The floor of a run: only the input and output a run of telvorin does,
 * nothing read into a menu, checked or rendered. It reads the source file
 * whole, writes as many bytes to standard output as the run printed, and
 * writes each of the run's files as the run does: into a temporary file
 * beside it, flushed to the disk where it replaces an earlier file (the
 * disk started on it as it is written, and waited for once all are
 * written), then renamed over it. What it writes is filler of the same
 * size: the disk's cost does not depend on the bytes.
 *
 * Usage: floor SOURCE OUTPUT_BYTES [FILE BYTES]...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { started_every = 1 << 19, most_files = 64 };

static void fail(const char *what, const char *path) {
    perror(path ? path : what);
    exit(1);
}

static void put(int fd, const char *bytes, size_t size, int replaces) {
    size_t since_start = 0;
    while (size > 0) {
        const size_t piece = size < started_every ? size : started_every;
        const ssize_t put = write(fd, bytes, piece);
        if (put <= 0) fail("write", NULL);
        size -= (size_t)put;
        since_start += (size_t)put;
        if (replaces && since_start >= started_every) {
            sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            since_start = 0;
        }
    }
}

int main(int argc, char **argv) {
    if (argc < 3 || argc % 2 != 1 || (argc - 3) / 2 > most_files) {
        fprintf(stderr, "usage: floor SOURCE OUTPUT_BYTES [FILE BYTES]...\n");
        return 2;
    }
    /* The source, whole. */
    const int in = open(argv[1], O_RDONLY);
    struct stat source;
    if (in < 0 || fstat(in, &source) != 0) fail("open", argv[1]);
    char *read_bytes = malloc((size_t)source.st_size + 1);
    size_t got = 0;
    for (ssize_t n; (n = read(in, read_bytes + got, (size_t)source.st_size + 1 - got)) > 0;) got += (size_t)n;
    close(in);

    /* Filler as large as the largest output. */
    size_t largest = strtoull(argv[2], NULL, 10);
    for (int a = 4; a < argc; a += 2)
        if (strtoull(argv[a], NULL, 10) > largest) largest = strtoull(argv[a], NULL, 10);
    char *filler = malloc(largest + 1);
    memset(filler, 'x', largest + 1);

    put(STDOUT_FILENO, filler, strtoull(argv[2], NULL, 10), 0);

    int fds[most_files], replaces[most_files];
    char temporary[most_files][4096];
    const int files = (argc - 3) / 2;
    for (int f = 0; f < files; ++f) {
        const char *path = argv[3 + 2 * f];
        replaces[f] = access(path, F_OK) == 0;
        snprintf(temporary[f], sizeof temporary[f], "%s.floor-%d.tmp", path, (int)getpid());
        fds[f] = open(temporary[f], O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fds[f] < 0) fail("open", temporary[f]);
        put(fds[f], filler, strtoull(argv[4 + 2 * f], NULL, 10), replaces[f]);
        if (replaces[f]) sync_file_range(fds[f], 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (int f = 0; f < files; ++f) {
        if (replaces[f] && fsync(fds[f]) != 0) fail("fsync", temporary[f]);
        if (close(fds[f]) != 0) fail("close", temporary[f]);
        if (rename(temporary[f], argv[3 + 2 * f]) != 0) fail("rename", temporary[f]);
    }
    free(filler);
    free(read_bytes);
    return 0;
}
