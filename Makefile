# The two commands of the README: `make run` and `make test`.
BUILD  ?= build
JOBS   ?= $(shell nproc)
DEMO   ?= $(abspath $(BUILD))/demo
BIN    := $(BUILD)/bin

PACKAGES := cmake ninja-build g++ pkg-config ccache \
            qt6-base-dev qt6-base-dev-tools libgl-dev \
            firebird3.0-server firebird3.0-server-core firebird3.0-utils firebird-dev \
            libcurl4-openssl-dev python3-pyftpdlib python3-aiosmtpd libpugixml-dev libzint-dev libxml2-dev libxml2-utils poppler-utils \
            libgtest-dev libgmock-dev libbenchmark-dev clang clang-format mold hledger \
            qt6-serialport-dev libcups2-dev

.PHONY: all deps configure build test run demo bench clean format format-check docs-check

all: build

# Installs what is missing from Debian's packages; runs apt-get only when needed.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# ctest stops the test Firebird server after the tests; when the run is
# interrupted it cannot, so the recipe stops it on its way out. The tests
# wait on the disk and on timeouts most of their time (a road shard used a
# fifth of a core), so three times as many run at once as there are cores:
# on two cores the tests took 215 s so and 265 s with twice as many.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 3 )))
test: build
	@trap 'bash $(CURDIR)/tests/fbserver.sh stop "$(abspath $(BUILD))/fbserver" >/dev/null 2>&1' EXIT; \
	trap 'exit 130' INT TERM; \
	cd $(BUILD) && ctest -j $(TEST_JOBS) --output-on-failure --timeout 900

demo: build
	$(BIN)/tolvar-admin demo --dir $(DEMO) --ini $(BIN)/tolvarini.ini

run: demo
	$(BIN)/rastel

# Every bench, from the source root, with the database templates the tests
# use: started by hand without them, the posting bench ran eight times
# slower and was easily taken for hung.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@set -e; for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$(basename $$b)"; \
	  TOLVAR_SOURCE_DIR=$(CURDIR) TOLVAR_TEST_DB_TEMPLATES=$(abspath $(BUILD))/testdb-templates \
	  QT_QPA_PLATFORM=offscreen "$$b"; \
	done

clean:
	rm -rf $(BUILD)

# The sources follow .clang-format; CI refuses a tree that does not.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror \
	  || { echo "Not formatted: run 'make format'" >&2; exit 1; }

# Every library folder keeps its notes in a README.md that ARCHITECTURE.md
# links, and the map names no folder that is gone; CI refuses a tree that
# breaks either.
docs-check:
	@tools/checkdocs.sh
