# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that run a server for a command: stop_process PID asks the process to end and
# kills it when it has not within two seconds, so that no test hangs on it.
stop_process() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
