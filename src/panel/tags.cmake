# The tag list: its model, rename and delete, TagRenameState.
