/* SPDX-License-Identifier: GPL-3.0-or-later */
/*
 * A Wayland display for a test with only a seat and ext-idle-notify-v1:
 * each idle notification sends "idled" its timeout after it was made, and
 * SIGUSR1 stands for the user's input: every notification gets "resumed"
 * (when it had been idled) and counts its timeout anew.
 *
 *     idlecompositor SOCKET [--no-notifier]
 *
 * SOCKET is made in $XDG_RUNTIME_DIR; "ready" on standard output once
 * clients can connect, then "notification TIMEOUT" for each notification.
 * Without the notifier it offers the seat alone, as weston does.
 */
#include "ext-idle-notify-v1-server-protocol.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-server.h>

struct notification {
    struct wl_resource* resource;
    struct wl_event_source* timer;
    uint32_t timeout;
    int idled;
    struct wl_list link;
};

static struct wl_list notifications;

static int notification_timeout(void* data) {
    struct notification* n = data;
    n->idled = 1;
    ext_idle_notification_v1_send_idled(n->resource);
    return 0;
}

static void destroy_request(struct wl_client* client, struct wl_resource* resource) {
    (void)client;
    wl_resource_destroy(resource);
}

static const struct ext_idle_notification_v1_interface notification_implementation = {destroy_request};

static void notification_gone(struct wl_resource* resource) {
    struct notification* n = wl_resource_get_user_data(resource);
    wl_event_source_remove(n->timer);
    wl_list_remove(&n->link);
    free(n);
}

static void get_idle_notification(struct wl_client* client, struct wl_resource* resource, uint32_t id,
                                  uint32_t timeout, struct wl_resource* seat) {
    (void)seat;
    struct notification* n = calloc(1, sizeof *n);
    n->resource = wl_resource_create(client, &ext_idle_notification_v1_interface, 1, id);
    wl_resource_set_implementation(n->resource, &notification_implementation, n, notification_gone);
    n->timeout = timeout;
    n->timer = wl_event_loop_add_timer(wl_display_get_event_loop(wl_client_get_display(client)),
                                       notification_timeout, n);
    wl_event_source_timer_update(n->timer, timeout ? (int)timeout : 1);
    wl_list_insert(&notifications, &n->link);
    (void)resource;
    printf("notification %u\n", timeout);
    fflush(stdout);
}

static const struct ext_idle_notifier_v1_interface notifier_implementation = {destroy_request,
                                                                              get_idle_notification};

static void bind_notifier(struct wl_client* client, void* data, uint32_t version, uint32_t id) {
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &ext_idle_notifier_v1_interface, (int)version, id);
    wl_resource_set_implementation(resource, &notifier_implementation, NULL, NULL);
}

static void bind_seat(struct wl_client* client, void* data, uint32_t version, uint32_t id) {
    (void)data;
    wl_resource_create(client, &wl_seat_interface, (int)version, id);
}

static int input(int signal_number, void* data) {
    (void)signal_number;
    (void)data;
    struct notification* n;
    wl_list_for_each(n, &notifications, link) {
        if (n->idled)
            ext_idle_notification_v1_send_resumed(n->resource);
        n->idled = 0;
        wl_event_source_timer_update(n->timer, n->timeout ? (int)n->timeout : 1);
    }
    return 0;
}

static int quit(int signal_number, void* data) {
    (void)signal_number;
    wl_display_terminate(data);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    wl_list_init(&notifications);
    struct wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0)
        return 1;
    wl_global_create(display, &wl_seat_interface, 1, NULL, bind_seat);
    if (argc < 3 || strcmp(argv[2], "--no-notifier") != 0)
        wl_global_create(display, &ext_idle_notifier_v1_interface, 1, NULL, bind_notifier);
    struct wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGUSR1, input, NULL);
    wl_event_loop_add_signal(loop, SIGTERM, quit, display);
    printf("ready\n");
    fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
