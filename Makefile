# make run: install what is missing, build, start the app.
# make test: install what is missing, build, run every test.
# make install: build, then install the app, its desktop entry and its polkit action (PREFIX, /usr/local),
# and make the app the user's handler of taloven:// links.
PRESET ?= default
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc)
# Tests run on a quarter of the cores, at least two: every case is a process of its own, with threads
# that wake each other, and on a many-core virtual machine the CPU a case costs grows with how many
# run at once (the screen and player cases: 400 CPU-s four at a time, 300 two at a time, for a minute
# more of wall time). Compiling shows no such loss.
TEST_JOBS ?= $(shell n=$$(nproc); echo $$(( n / 4 > 2 ? n / 4 : 2 )))
PREFIX ?= /usr/local
# The presets build as CI does (warnings are errors), so that a build here fills the compiler cache
# that CI's clone reads.
CMAKE_FLAGS ?=

.PHONY: all deps configure build run install test test-endtoend screenshots bench fuzz format clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@exec $(BUILD_DIR)/app/taloven

install: build
	@$(if $(filter 0,$(shell id -u)),,sudo) cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@# taloven:// links open in the app for the user who installs it.
	@xdg-mime default taloven.desktop x-scheme-handler/taloven

# The tests' session bus reads no service file of the machine: no test starts the desktop's own
# notification daemon, portal or media helpers, and a name no test serves is unknown.
TEST_BUS := dbus-run-session --config-file=$(CURDIR)/cmake/test-session-bus.conf --

test: build
	@$(TEST_BUS) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(TEST_JOBS)

# The end-to-end suite alone (CI runs it again under PRESET=asan).
test-endtoend: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target taloven_endtoend
	@$(TEST_BUS) ctest --test-dir $(BUILD_DIR) -L endtoend --output-on-failure -j $(TEST_JOBS)

# The screenshot tour: build/screenshots/<screen>-<light|dark>.png, rendered on a virtual X display
# with OpenGL (Mesa), where the style's shadows and layers draw as on a desktop.
screenshots: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target taloven_screenshots
	@xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
		$(BUILD_DIR)/app/screenshots/taloven_screenshots build/screenshots

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target taloven_benchmarks
	@./bench/run.sh $(BUILD_DIR)

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@./fuzz/run.sh build/fuzz

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
