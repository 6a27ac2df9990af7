# The reminder and trash lists' models, on stores in a temporary folder (no window).
nimbrel_test_folder(panel/lists LIBS panel)
