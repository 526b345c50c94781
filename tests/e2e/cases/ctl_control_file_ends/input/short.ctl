heading 1
30
heading 3
