# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts and tests that start the tray program:
#     trayready PID   waits until the tray program PID is up (status 0) or
#                     has ended (1); 2 when it is neither after 30 seconds.
# Up means it has set up its way out for SIGTERM (signal 15: bit 14 of the
# signals it catches), which it does just before its start-up sequence. It
# ends at once when one already runs for the user (and shows that one's
# window).
trayready() {
    local pid=$1 status caught
    for _ in $(seq 300); do
        # Gone, or ended and not yet waited for (a zombie).
        status=$(cat "/proc/$pid/status" 2>/dev/null) || return 1
        grep -q '^State:\s*Z' <<<"$status" && return 1
        caught=$(sed -n 's/^SigCgt:\s*//p' <<<"$status")
        (($(printf '%d' "0x${caught:-0}") & 1 << 14)) && return 0
        sleep 0.1
    done
    return 2
}
