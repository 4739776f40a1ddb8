#!/bin/sh
# Strips a packaged binary as Debian's tools do: symbols and the compilers' .comment/.note go.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
