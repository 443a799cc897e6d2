#!/bin/sh
# wine-exec.sh LOADER ARGS...: runs Wine's loader with the address space laid
# out the same every time. These Wine packages come without a preloader, so a
# randomised heap start sometimes covers the page Wine maps at a fixed address
# and the new process dies while starting ("failed to map the shared user
# data"; CreateProcess then fails with ERROR_INTERNAL_ERROR, about one start
# in a thousand). Processes started by Wine inherit the layout. Where the
# layout cannot be fixed (a container that refuses the personality), the
# loader runs as it is.
if setarch -R true 2>/dev/null; then exec setarch -R "$@"; fi
exec "$@"
