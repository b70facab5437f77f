// SPDX-License-Identifier: GPL-3.0-or-later
// A load client for bench/http/run.sh: keep-alive GET / with Digest
// credentials (RFC 2617, qop "auth", MD5) of the user "zol" over CONNECTIONS
// connections to 127.0.0.1:PORT, THREADS threads, SECONDS seconds; one
// request in flight per connection, as wrk sends them. wrk's Lua MD5 costs
// more than either server's whole answer, so it measured the client: here
// each response is one MD5 over the precomputed HA1 and HA2 (OpenSSL's).
//
//     digestclient PORT CONNECTIONS THREADS SECONDS PASSWORD NONCE OPAQUE [NONCE OPAQUE ...]
//
// Connections share a nonce in groups of kShare, as a browser's parallel
// connections to one host share one; group g takes the g-th pair (an opaque
// of "-" for none) and counts its requests on it (nc) across its
// connections, all in one thread (so THREADS is at most the number of
// groups). A connection the server closes (after its 100th answer, say)
// is opened again at once. Printed, one line:
//     <requests/s> <p50 ms> <p99 ms> <percent of answers not 200>
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum { kShare = 10, kBuffer = 65536 };

struct group {
    const char* nonce;
    const char* opaque; // NULL: none
    char cnonce[16];
    atomic_ulong count;
};

struct conn {
    int fd;
    struct group* group;
    char in[kBuffer];
    size_t have;
    uint64_t sentNs;
};

struct worker {
    pthread_t thread;
    struct conn* conns;
    int count;
    uint32_t* latenciesUs;
    size_t latencies, capacity;
    unsigned long answers, notOk, reconnects;
};

static int g_port;
static char g_ha1[33], g_ha2[33];
static char g_host[64];
static uint64_t g_endNs;

static uint64_t nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

static void md5Hex(const char* data, size_t size, char out[33]) {
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_md5(), NULL);
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    out[32] = '\0';
}

static int openConnection(void) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in sa = {0};
    sa.sin_family = AF_INET;
    sa.sin_port = htons((uint16_t)g_port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, (struct sockaddr*)&sa, sizeof sa) != 0) {
        perror("connect");
        exit(1);
    }
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

static int sendRequest(struct conn* c) {
    struct group* g = c->group;
    char nc[9], line[512], response[33], request[1024];
    snprintf(nc, sizeof nc, "%08lx", atomic_fetch_add(&g->count, 1) + 1);
    int n = snprintf(line, sizeof line, "%s:%s:%s:%s:auth:%s", g_ha1, g->nonce, nc, g->cnonce, g_ha2);
    md5Hex(line, (size_t)n, response);
    n = snprintf(request, sizeof request,
                 "GET / HTTP/1.1\r\nHost: %s\r\nAuthorization: Digest username=\"zol\", realm=\"Quellwatt\", "
                 "nonce=\"%s\", uri=\"/\", qop=auth, nc=%s, cnonce=\"%s\", response=\"%s\"%s%s%s\r\n\r\n",
                 g_host, g->nonce, nc, g->cnonce, response, g->opaque ? ", opaque=\"" : "", g->opaque ? g->opaque : "",
                 g->opaque ? "\"" : "");
    c->have = 0;
    c->sentNs = nowNs();
    return send(c->fd, request, (size_t)n, MSG_NOSIGNAL) == n;
}

// The length of the first whole answer in `c->in`, or 0 while it is not all there.
static size_t answerLength(const struct conn* c, int* closes) {
    const char* end = memmem(c->in, c->have, "\r\n\r\n", 4);
    if (!end)
        return 0;
    size_t head = (size_t)(end - c->in) + 4;
    size_t body = 0;
    *closes = 0;
    for (const char* p = c->in; p < end;) {
        const char* eol = memmem(p, (size_t)(end - p) + 2, "\r\n", 2);
        if (strncasecmp(p, "Content-Length:", 15) == 0)
            body = strtoul(p + 15, NULL, 10);
        else if (strncasecmp(p, "Connection: close", 17) == 0)
            *closes = 1;
        p = eol + 2;
    }
    return c->have >= head + body ? head + body : 0;
}

static void record(struct worker* w, uint64_t ns) {
    if (w->latencies == w->capacity) {
        w->capacity = w->capacity ? 2 * w->capacity : 65536;
        w->latenciesUs = realloc(w->latenciesUs, w->capacity * sizeof *w->latenciesUs);
    }
    w->latenciesUs[w->latencies++] = (uint32_t)(ns / 1000);
}

static void reopen(int epoll, struct conn* c) {
    epoll_ctl(epoll, EPOLL_CTL_DEL, c->fd, NULL);
    close(c->fd);
    c->fd = openConnection();
    struct epoll_event e = {.events = EPOLLIN, .data.ptr = c};
    epoll_ctl(epoll, EPOLL_CTL_ADD, c->fd, &e);
}

static void* run(void* arg) {
    struct worker* w = arg;
    int epoll = epoll_create1(EPOLL_CLOEXEC);
    for (int i = 0; i < w->count; ++i) {
        struct conn* c = &w->conns[i];
        c->fd = openConnection();
        struct epoll_event e = {.events = EPOLLIN, .data.ptr = c};
        epoll_ctl(epoll, EPOLL_CTL_ADD, c->fd, &e);
        sendRequest(c);
    }
    struct epoll_event events[256];
    while (nowNs() < g_endNs) {
        int n = epoll_wait(epoll, events, 256, 100);
        for (int i = 0; i < n; ++i) {
            struct conn* c = events[i].data.ptr;
            ssize_t got = recv(c->fd, c->in + c->have, sizeof c->in - c->have, MSG_DONTWAIT);
            if (got <= 0) {
                if (got < 0 && errno == EAGAIN)
                    continue;
                ++w->reconnects;
                reopen(epoll, c);
                sendRequest(c);
                continue;
            }
            c->have += (size_t)got;
            int closes = 0;
            size_t length = answerLength(c, &closes);
            if (length == 0)
                continue;
            record(w, nowNs() - c->sentNs);
            ++w->answers;
            if (strncmp(c->in, "HTTP/1.1 200 ", 13) != 0 && strncmp(c->in, "HTTP/1.0 200 ", 13) != 0) {
                if (getenv("DIGESTCLIENT_SHOW") && w->notOk == 0)
                    fprintf(stderr, "%.*s\n", (int)length, c->in);
                ++w->notOk;
            }
            if (closes)
                reopen(epoll, c);
            if (!sendRequest(c)) {
                ++w->reconnects;
                reopen(epoll, c);
                sendRequest(c);
            }
        }
    }
    for (int i = 0; i < w->count; ++i)
        close(w->conns[i].fd);
    close(epoll);
    return NULL;
}

static int byValue(const void* a, const void* b) {
    uint32_t x = *(const uint32_t*)a, y = *(const uint32_t*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc < 8 || (argc - 6) % 2 != 0) {
        fprintf(stderr, "usage: %s PORT CONNECTIONS THREADS SECONDS PASSWORD NONCE OPAQUE [NONCE OPAQUE ...]\n",
                argv[0]);
        return 2;
    }
    g_port = atoi(argv[1]);
    int connections = atoi(argv[2]), threads = atoi(argv[3]);
    double seconds = atof(argv[4]);
    if (connections < 1 || threads < 1 || threads > connections) {
        fprintf(stderr, "CONNECTIONS and THREADS: 1 or more, THREADS no more than CONNECTIONS\n");
        return 2;
    }
    snprintf(g_host, sizeof g_host, "127.0.0.1:%d", g_port);
    char a1[256];
    int n = snprintf(a1, sizeof a1, "zol:Quellwatt:%s", argv[5]);
    md5Hex(a1, (size_t)n, g_ha1);
    md5Hex("GET:/", 5, g_ha2);

    int pairs = (argc - 6) / 2, groups = (connections + kShare - 1) / kShare;
    struct group* group = calloc((size_t)groups, sizeof *group);
    for (int g = 0; g < groups; ++g) {
        group[g].nonce = argv[6 + 2 * (g % pairs)];
        group[g].opaque = strcmp(argv[7 + 2 * (g % pairs)], "-") == 0 ? NULL : argv[7 + 2 * (g % pairs)];
        snprintf(group[g].cnonce, sizeof group[g].cnonce, "c%07x", g);
    }
    // A group's connections all in one thread, as a browser's in one
    // process: the counts of a nonce then leave in nearly the order they are
    // drawn (threads that share one are preempted between the two).
    if (threads > groups)
        threads = groups;
    struct conn* conns = calloc((size_t)connections, sizeof *conns);
    struct worker* workers = calloc((size_t)threads, sizeof *workers);
    for (int t = 0, at = 0; t < threads; ++t) {
        workers[t].conns = conns + at;
        for (int i = 0; i < connections; ++i) {
            if ((i / kShare) % threads == t) {
                conns[at++].group = &group[i / kShare];
                ++workers[t].count;
            }
        }
    }
    g_endNs = nowNs() + (uint64_t)(seconds * 1e9);
    const uint64_t start = nowNs();
    for (int t = 0; t < threads; ++t)
        pthread_create(&workers[t].thread, NULL, run, &workers[t]);
    unsigned long answers = 0, notOk = 0;
    size_t total = 0;
    for (int t = 0; t < threads; ++t) {
        pthread_join(workers[t].thread, NULL);
        answers += workers[t].answers;
        notOk += workers[t].notOk;
        total += workers[t].latencies;
    }
    const double elapsed = (double)(nowNs() - start) / 1e9;
    uint32_t* all = malloc((total ? total : 1) * sizeof *all);
    for (int t = 0, at = 0; t < threads; ++t) {
        memcpy(all + at, workers[t].latenciesUs, workers[t].latencies * sizeof *all);
        at += (int)workers[t].latencies;
    }
    qsort(all, total, sizeof *all, byValue);
    const double p50 = total ? all[total / 2] / 1000.0 : 0, p99 = total ? all[total * 99 / 100] / 1000.0 : 0;
    printf("%.2f %.3f %.3f %.1f\n", answers / elapsed, p50, p99, answers ? 100.0 * notOk / answers : 0);
    return 0;
}
