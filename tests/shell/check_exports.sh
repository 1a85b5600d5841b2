#!/bin/sh
# The module must export PlugInMain and nothing else.
exports=$(nm -D --defined-only "$1" | awk '{print $3}')
if [ "$exports" != "PlugInMain" ]; then
  echo "unexpected dynamic exports:"; echo "$exports"; exit 1
fi
