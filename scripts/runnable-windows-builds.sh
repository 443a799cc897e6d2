#!/usr/bin/env bash
# Prints the Windows build kinds this machine can run, the product first:
# "win" (i686) where 32-bit x86 code executes, and always "win64" (the
# x86_64 twin). ZQ_NO_32BIT=1 answers as a machine without 32-bit code does.
# Kernels with their 32-bit emulation off refuse the i386 loader with "Exec
# format error"; that one try tells.
if [ "${ZQ_NO_32BIT:-0}" != 1 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  echo win
fi
echo win64
