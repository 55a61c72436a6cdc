# bash completion for tandrel                              -*- shell-script -*-
# The commands first, then each command's options; file names for FILE, PIECE
# and -o (directories for a cut's -o), nothing for the numbers, also after
# --size=, --pieces= and --parity=.

_tandrel() {
    local cur prev words cword split
    _init_completion -s || return

    if ((cword == 1)); then
        COMPREPLY=($(compgen -W 'cut paste list verify repair --help --version' -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $command,$prev in
        cut,--size | cut,--pieces | cut,--parity)
            return
            ;;
        cut,-o)
            _filedir -d
            return
            ;;
        paste,-o)
            _filedir
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        case $command in
            cut) COMPREPLY=($(compgen -W '--size --pieces --parity -o --no-checksum --checksum -f -v' -- "$cur")) ;;
            paste) COMPREPLY=($(compgen -W '-o -f -v' -- "$cur")) ;;
        esac
        return
    fi

    case $command in
        cut | paste | list | verify | repair) _filedir ;;
    esac
} &&
    complete -F _tandrel tandrel

# ex: filetype=sh
