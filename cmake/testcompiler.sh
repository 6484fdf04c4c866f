#!/bin/sh
# The compiler launcher of the test programs' own objects (TOLVAR_TEST_CLANG
# in cmake/Tolvar.cmake): runs the command given, the launchers before the
# compiler included (ccache, tools/timedcompile.sh), with Clang in place of
# the tree's GCC. The product stays GCC's; both compilers use libstdc++ and
# the same ABI, so the test programs link the two alike.
#
#   testcompiler.sh <clang++> <g++> <command...>
#
# Left out of the command: the options only GCC knows. Where the command
# makes the precompiled header, the header is handed to Clang's front end
# itself: the driver would take -include as an order to read the old .gch
# (GCC's, or Clang's of the last build) while writing the new one. Clang
# keeps the times of a precompiled header's files in it and refuses it when
# one differs; the tests' header is made in each build folder, so a header
# taken from ccache into a fresh folder was refused without
# -fno-pch-timestamp.
clang=$1
gcc=$2
shift 2
header=
for a do
  [ "$a" = c++-header ] && header=1
done
for a do
  shift
  case $a in
    "$gcc") a=$clang ;;
    --param=ggc-*|-Wno-subobject-linkage) continue ;;
    -include)
      if [ -n "$header" ]; then
        set -- "$@" -Xclang -fno-pch-timestamp -Xclang -include -Xclang
        continue
      fi
      ;;
  esac
  set -- "$@" "$a"
done
exec "$@"
