# Every target of the project compiles with these warnings, as errors.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)
